#include "NumericEdit.h"
