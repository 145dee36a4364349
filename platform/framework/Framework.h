#pragma once
// Everything of the framework core in one include.

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/Object.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"
