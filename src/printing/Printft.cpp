#include "Printft.h"
