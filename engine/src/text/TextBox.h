#pragma once
#include "render/Renderable.h"

class TextLabel;

// A word-wrapped, possibly multi-coloured paragraph: one child TextLabel per coloured segment of each
// line, all sharing the template's timers, placed in the box's space.
class TextBox : public Renderable {
  public:
    // The template is only read; the caller keeps it.
    TextBox(const TextLabel& labelTemplate, int maxWidth);

    // Deletes itself once its labels are gone, when asked to.
    void tick(double time, double dt) override;
    // The box's own steps, then every label.
    void render() override;
    // Hands the box's transform to every label.
    void update() override;

    float width = 0;
    float height = 0;
    bool bDeleteWhenEmpty = false;

  private:
    void addLabels(const TextLabel& labelTemplate, int maxWidth);
};
