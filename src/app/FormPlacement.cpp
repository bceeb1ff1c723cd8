#include "FormPlacement.h"
