#pragma once
#include "object/RuntimeClass.h"

// Records of game classes whose code has not arrived yet and that other records name as their parent
// are declared here. When such a class arrives it defines its own classRecord, and every record naming
// it as parent refers to Class::classRecord instead. None is left: every parent class has arrived.
