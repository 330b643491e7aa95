#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so the prototypes are
// linked directly instead of going through a loader.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
