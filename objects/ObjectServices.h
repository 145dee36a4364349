#pragma once
// Everything the drawing objects need from the floors above, in one place.
// The program installs it once at start-up (app/ProgramServices.cpp); a
// member left null takes the floor's own answer: no texture is found and the
// missing lists are the floor's own.

#include "objects/TextureServices.h"

struct ObjectServices {
    ITextureServices* textures;
};

// Installs the floor's services together; answers those installed before.
ObjectServices SetObjectServices(const ObjectServices& services);
// The installed services, never a null member.
const ObjectServices& GetObjectServices();
