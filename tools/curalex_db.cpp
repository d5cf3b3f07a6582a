// curalex-db: turns the readable illness source into curalex.dat and back.
#include <cstdio>
#include <string>

#include "curalex/database_source.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[1]) != "build" && std::string(argv[1]) != "dump")) {
    std::fprintf(stderr,
                 "usage: curalex-db build SOURCE.txt curalex.dat\n"
                 "       curalex-db dump curalex.dat SOURCE.txt\n");
    return 2;
  }
  platform::RealFileSystem files;
  std::vector<std::string> problems = std::string(argv[1]) == "build"
                                          ? curalex::BuildDatabase(files, argv[2], argv[3])
                                          : curalex::DumpDatabase(files, argv[2], argv[3]);
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
