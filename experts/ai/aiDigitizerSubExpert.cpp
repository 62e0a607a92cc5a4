#include "experts/ai/aiDigitizerSubExpert.h"
