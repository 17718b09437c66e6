#include "animation_files_support.h"
