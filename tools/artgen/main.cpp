// artgen: draws the client's art from a recipe (see Recipe.h and Generators.h).
//   artgen <recipe.json> <output folder> [<stamp file>]
// Writes every image of the recipe into the folder, then the stamp file listing them.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/artgen/Generators.h"
#include "tools/artgen/Recipe.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: artgen <recipe.json> <output folder> [<stamp file>]\n");
        return 2;
    }
    std::string error;
    auto recipe = artgen::Recipe::load(argv[1], error);
    if (!recipe) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> written;
    for (const auto& entry : recipe->entries()) {
        if (!artgen::generate(entry, argv[2], written, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (argc == 4) {
        std::ofstream stamp(argv[3], std::ios::trunc);
        for (const auto& name : written) stamp << name << "\n";
        if (!stamp) {
            std::fprintf(stderr, "artgen: cannot write %s\n", argv[3]);
            return 1;
        }
    }
    return 0;
}
