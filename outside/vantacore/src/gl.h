// OpenGL with the prototypes of the functions beyond 1.1 (buffers, blending colour),
// which Mesa's libGL exports.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
