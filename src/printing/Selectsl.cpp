#include "Selectsl.h"
