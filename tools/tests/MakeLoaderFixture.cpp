// Writes the loader's fixture archives into a program folder, optionally without one file, for the
// end-to-end tests of the program.
#include "support/LoaderFixture.h"
#include "util/StringUtils.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("Usage: make_loader_fixture FOLDER [LEFT-OUT-FILE]\n", stderr);
        return 2;
    }
    LoaderFixture::write(argv[1], argc == 3 ? utf8ToWide(argv[2]) : u"");
    return EXIT_SUCCESS;
}
