#pragma once
// Registers the table's UI script commands (tap-tile, wait-discard) with the script registry.
namespace runner {
void addTableScriptCommands();
}
