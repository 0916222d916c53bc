#include "app/MyGlobal.h"

#include "app/ContextManager.h"
#include "app/ContextStartScreen.h"

void MyGlobal::pushFirstContexts() { contextManager->pushContext(new ContextStartScreen); }
