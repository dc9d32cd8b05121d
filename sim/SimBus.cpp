#include "SimBus.h"
