#include "Persinfo.h"
