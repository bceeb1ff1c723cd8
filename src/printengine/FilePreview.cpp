#include "FilePreview.h"
