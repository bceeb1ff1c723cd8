#include "ReportFiler.h"
