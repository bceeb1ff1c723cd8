#include "Editlo.h"
