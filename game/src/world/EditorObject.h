#pragma once
#include "object/ObjectLink.h"
#include "render/Renderable.h"

#include <cstdint>

class EditorProxy;
class Skin;
class RuntimeClass;
struct Event;

// The base of every object a level holds and the level editor can place.
//
// Draw order: the tree never draws a level object (render is empty). Its EditorProxy, a child of the
// level controller's proxyList, draws it through renderObject; the order of that list is the draw
// order (bringAbove, sendBelow).
// Persisted form: Renderable's properties, then "proxy", "bUndeletable", "bUnduplicatable" and the
// replicated "construct" method (flag 0x10: the editor's constructor of the class).
// Set-up: on the authority the creator registers the object, then calls construct (or the class's
// own construct method, whose local body starts with EditorObject::local_construct). Objects read
// from a level are set up by netPostReplicate instead.
// Editing: in edit mode the focused object takes drags, pointer sweeps and keys (handleEvent); every
// edit ends in event 8, which leads through notifyEdited (event 9) to editorChanged and on to every
// holder of a link to the object.
class EditorObject : public Renderable {
    RYX_DECLARE_CLASS()

  public:
    // Input codes of the editor commands.
    static constexpr int KEY_DELETE = 211;
    static constexpr int KEY_PERIOD = 52;
    static constexpr int KEY_COMMA = 51;
    static constexpr int KEY_V = 47;
    static constexpr int KEY_F = 33;
    static constexpr int KEY_G = 34;
    static constexpr int KEY_B = 48;
    static constexpr int KEY_Z = 44;
    static constexpr int KEY_1 = 2;
    static constexpr int KEY_2 = 3;
    static constexpr int KEY_UP = 200;
    static constexpr int KEY_DOWN = 208;
    static constexpr int KEY_LEFT = 203;
    static constexpr int KEY_RIGHT = 205;
    static constexpr int KEY_R = 19;
    static constexpr int KEY_S = 31;
    static constexpr int KEY_LEFT_SHIFT = 42;
    static constexpr int KEY_RIGHT_SHIFT = 54;
    static constexpr int MODIFIERS_NONE = 0;
    static constexpr int MODIFIERS_SHIFT = 1;
    static constexpr int MODIFIERS_CTRL = 2;
    static constexpr int MODIFIERS_ALT = 3;
    static constexpr int RIGHT_MOUSE_BUTTON = 1;
    // Events of the editor.
    static constexpr int EVENT_EDITED = 8;
    static constexpr int EVENT_EDITED_NOTIFICATION = 9;
    // A scale component never gets closer to 0 than this in the editor.
    static constexpr float MIN_EDITOR_SCALE = 0.01f;
    // Where a duplicate lands, relative to its original.
    static constexpr float DUPLICATE_OFFSET_X = 10.0f;
    static constexpr float DUPLICATE_OFFSET_Y = -10.0f;
    static constexpr int CLONE_PACKET_FLAGS = 6;
    static constexpr int CLONE_PACKET_CAPACITY = 0x100000;
    static constexpr uint32_t MEASURE_COLOUR = 0xff0080ff;
    // The label of an object without a skin, centred on it; the measures, left aligned at the pointer.
    static constexpr int LABEL_TEXT_FLAGS = 5;
    static constexpr int MEASURE_TEXT_FLAGS = 3;
    // The measures' lines below the pointer.
    static constexpr float MEASURE_LENGTH_DROP = 15.0f;
    static constexpr float MEASURE_RADIANS_DROP = 25.0f;
    static constexpr float MEASURE_DEGREES_DROP = 35.0f;
    static constexpr uint32_t GROUP_FOCUS_COLOUR = 0xffffffff;
    static constexpr uint32_t GROUP_MEMBER_COLOUR = 0xff00ff00;

    // Destroys the proxy (replicated when a role exists).
    ~EditorObject() override;

    // Empty: the proxy draws the object.
    void render() override {}
    // In edit mode: keeps the inverse transform and, without a skin, hit-tests the editor icon (an
    // object with neither is never under the pointer). Otherwise a shown object with its inverse
    // transform is tested against its skin.
    bool isMouseInside() override;
    bool handleEvent(Event& event) override;
    // Re-attaches a parentless proxy at the end of proxyList; pLevelList = objectList.
    void netPostReplicate() override;
    void addPropertiesTo(PropertyContainer* list) override;

    // The editor icon and label, the object's own drawing, the focus overlays.
    virtual void renderObject();
    // Event 9 to itself, then event 1 to every holder of a link to it; nothing while the object is
    // already telling its holders, so objects that link each other in a ring hear of an edit once.
    virtual void notifyEdited();
    // Rebuilds what depends on the object after an edit; here an update.
    virtual void editorChanged();
    // A parentless copy through an object-graph packet (new UIDs for registered parts).
    virtual EditorObject* clone();
    virtual void editorSetPosition(float x, float y, float z);
    virtual void editorSetRotation(float x, float y, float z);
    virtual void editorSetScale(float x, float y, float z);
    // The skin member the editor's resource palette writes, with its resource class; null when the
    // object owns its skin.
    virtual Skin** getSkinField(RuntimeClass** outClass);

    // Event 8 (edited) from the object to itself through the event dispatcher (delivered directly
    // when the engine has none).
    void raiseEdited();

    // Replicated set-up; its local body makes, registers and parents the proxy.
    void construct();
    // The proxy, registered, owned and on top of proxyList; an object that has one keeps it.
    void local_construct();
    // Draws directly above (below) other, or above (below) everything with null. Local only.
    void bringAbove(EditorObject* other);
    void sendBelow(EditorObject* other);

    EditorProxy* getProxy() const;

    Skin* editorSkin = nullptr;
    RyxBase* pLevelList = nullptr;
    // The draw-order proxy, owned (destroyed with the object); a weak link, so whichever of the two
    // the level's teardown ends first, the other sees it gone.
    ObjectLink proxy{this};
    EditorObject* pNextSelected = nullptr;
    bool bUndeletable = false;
    bool bUnduplicatable = false;

  protected:
    // Base handling: the event delegate's answer.
    bool handleByDelegate(Event& event) { return RyxBase::handleEvent(event); }

  private:
    void onDrag();
    void rotateByDrag();
    void scaleByDrag();
    void moveByDrag();
    bool onSelectionSweep(Event& event);
    bool onKey(Event& event);
    bool onKeyFrameStep(bool bForward);
    void restackByPointer(bool bAbove);
    void duplicate();
    EditorObject* cloneBeside(EditorObject* original);
    // A scale component typed into the editor's panel is kept away from 0 before the transform is built.
    void clampScaleForInverse();
    void drawEditorLabel();
    void drawFocusOverlays();
    // The arrow from the object to the pointer with its length and angle.
    void drawMeasure();
    void placeProxy(EditorObject* other, bool bAbove);

    bool bNotifyingEdit = false;
};

// Editor overlays: an arrow from the first point to the second, and a circle outline.
void drawEditorArrow(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour);
void drawEditorCircle(float x, float y, float z, float radius, uint32_t colour);
// A scale component kept at least MIN_EDITOR_SCALE from 0 with its sign; 0 counts as negative.
float clampEditorScale(float value);
