#include "ui/FeedbackBox.h"  // first and alone: the header must compile by itself
