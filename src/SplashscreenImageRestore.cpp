#include "SplashscreenImageRestore.h"
