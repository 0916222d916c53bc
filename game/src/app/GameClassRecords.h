#pragma once
#include "object/RuntimeClass.h"

// Records of game classes whose code has not arrived yet and that other records name as their parent.
// When such a class arrives it defines its own classRecord, and every record naming it as parent
// refers to Class::classRecord instead of the name below. Every such parent has arrived by now.
