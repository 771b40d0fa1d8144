// busgame: plays the game, runs scenes headless, and reads or edits the save file.
#include "app/Commands.h"

int main(int argc, char** argv) { return bus::app::runCommandLine(argc, argv); }
