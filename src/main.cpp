/*
 * Passes the command line on; runSideways's result becomes the exit code.
 */
#include "app/Main.h"

int main(int argc, char** argv) {
    return runSideways(argc, argv);
}
