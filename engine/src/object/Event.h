#pragma once

class RyxBase;
class EventDispatcher;
class ObjectLink;

// The record passed to the event operations of engine objects.
struct Event {
    static constexpr int LINK_CUT = 0;
    static constexpr int LINKED_OBJECT_CHANGED = 1;
    static constexpr int FOCUS_LOST = 2;
    static constexpr int FOCUS_GAINED = 3;
    static constexpr int TAP = 4;
    static constexpr int DRAG = 5;
    static constexpr int KEY = 6;
    static constexpr int POINTER_MOVED = 7;
    // Types from here on belong to the editor and the game.
    static constexpr int FIRST_APPLICATION_TYPE = 8;

    int type = 0;
    RyxBase* pSender = nullptr;
    RyxBase* pTarget = nullptr;
    EventDispatcher* pDispatcher = nullptr;
    ObjectLink* pLink = nullptr;
    RyxBase* pOther = nullptr;
};
