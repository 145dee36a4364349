#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::printf("Vistrel: the main window is not built yet. The libraries build and their tests run;\n"
                "see README.md for what works today.\n");
    return 0;
}
