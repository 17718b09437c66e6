// The library's public face: its interfaces and class identifiers.
#pragma once

#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/bookmark.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"
#include "stratix/interfaces/environment.h"
#include "stratix/interfaces/keyframe.h"
#include "stratix/interfaces/module.h"
#include "stratix/interfaces/track.h"
#include "stratix/interfaces/utils.h"
