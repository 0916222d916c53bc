#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

class EditorObject;
class GameController;
class GameServer;
class RyxBase;

// Builds a level from a level script on a server role in edit mode that has made its empty level
// (the controller, its layers and lists, ground, Santa, the sleigh and the ground strip).
//
// One statement a line (a line ending in '\' goes on, unindented, in the next): "CLASS [#label]
// key=value...";
// '#' starts a comment, a value may be quoted.
// CLASS is a code name ("Home2", "Present kind=N") or one of the objects the empty level made:
// "controller", "editor", "santa", "sleigh", "terrain", "strip" (the last two take "delete").
// Keys are the level file's property paths ("lookAt.z"), set as their text; a "#label" value
// refers to an object labelled before. Keys of the builder:
//   at=X,Y[,Z]           the editor's move
//   construct=A,B,...    the arguments of the class's constructor call
//   hull=X,Y;X,Y;...[;closed]        hull points in the object's frame
//   points=X,Y;...[;closed]  tangents=DX,DY;...   a path's vertices and their tangents
//   heights=TOP[,BOTTOM];...         a terrain's columns from the left
//   rect=W,H  circle=D   an area's extent
//   layer=back|front     drawn behind or in front of everything else
//   allow=CODE           a validator warning accepted for the object: "CODE@UID" in allowances (the
//                        level file has no place for it; ryxtool buildlevel writes them beside it)
// A new object is made as the editor makes one: factory, registration, constructor, post-replication,
// its level list, position, properties, geometry, then the edited event that derives its data.
class LevelBuilder {
  public:
    struct Statement {
        int line = 0;
        std::string className;
        std::string label;
        std::vector<std::string> words;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    explicit LevelBuilder(std::string fileName);

    // False with "FILE:LINE: text" in failure.
    bool parse(const std::string& text, std::string& failure);
    // Runs the statements under the server's role; false with "FILE:LINE: text" in failure.
    bool build(GameServer& server, const std::string& levelName, std::string& failure);

    std::vector<Statement> statements;
    std::vector<std::string> allowances;

  private:
    struct Placed {
        EditorObject* object;
        std::string layer;
    };

    bool runStatement(const Statement& statement, GameServer& server, GameController& controller,
                      std::string& failure);
    RyxBase* existingObject(const std::string& name, GameController& controller) const;
    RyxBase* createObject(const Statement& statement, GameServer& server, std::string& failure);
    bool applyKeys(const Statement& statement, RyxBase& object, bool bNew, std::string& failure);
    bool applyBuilderKey(const std::string& key, const std::string& value, RyxBase& object,
                         std::string& failure);
    bool setPropertyText(RyxBase& object, const std::string& path, const std::string& value,
                         std::string& failure);
    std::string resolveValue(const std::string& value, std::string& failure) const;
    void orderDrawing(GameController& controller);
    std::string where(int line) const;

    std::string fileName;
    std::map<std::string, RyxBase*> labels;
    std::vector<Placed> placed;
};
