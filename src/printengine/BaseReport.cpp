#include "BaseReport.h"
