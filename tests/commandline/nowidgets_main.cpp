// The command line alone, linked as the command-line folder's library links:
// the check beside it fails when anything it pulls in brings QtWidgets.
#include "commandline/commandline.h"

int main(int argc, char **argv)
{
    return RunCommandLineJob(argc, argv);
}
