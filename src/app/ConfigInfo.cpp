#include "ConfigInfo.h"
