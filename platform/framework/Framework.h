#pragma once
// Everything of the framework core in one include.

#include "platform/framework/Archive.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/File.h"
#include "platform/framework/Object.h"
#include "platform/framework/Paths.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/Profile.h"
#include "platform/framework/Random.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Time.h"
#include "platform/framework/Types.h"
