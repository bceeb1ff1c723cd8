#include "AsstWexForm.h"
