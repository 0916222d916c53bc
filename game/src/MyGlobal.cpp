/*
 * Hands a newly made start screen to the context manager.
 */
#include "MyGlobal.h"

#include "ContextManager.h"
#include "ContextStartScreen.h"

void MyGlobal::pushFirstContexts() { contextManager->pushContext(new ContextStartScreen); }
