#pragma once
// The one place that names the table scene: the front end asks here for the scene to show when
// the local player sits down at a table.
namespace engine {
class Scene;
}
class TableControl;

// A new scene (autoreleased) showing the table of `table`'s users.
engine::Scene* createTableScene(TableControl* table);
