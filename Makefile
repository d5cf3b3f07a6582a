# The two commands (setup.sh hands them to make on a machine without it): `make run` starts the
# door locally in data/, `make test` runs every test. `make fuzz` runs every fuzz harness at
# once for FUZZ_SECONDS each. `make install`, `make uninstall` (PREFIX, DESTDIR) and `make deb`
# install the programs, their man pages and the starter data; `make install` also installs
# Lintel for door authors (liblintel.a, include/lintel, its CMake package and lintel.pc).
PACKAGES := g++ cmake make libgtest-dev libtelnet-dev screen tmux telnet libvterm-dev pkgconf
# What the style check needs, and what the Debian package is made with.
FORMAT_PACKAGES := git clang-format
DEB_PACKAGES := dpkg-dev file
MAN_PACKAGES := man-db
BUILD := build
TEST_BUILD := build-test
FUZZ_BUILD := build-fuzz
DEB_BUILD := build-deb
FUZZ_SECONDS := 180
PREFIX := /usr/local
DESTDIR :=

.PHONY: run test build bench deps format-deps deb-deps man-deps fuzz fuzz-deps clean format \
	format-check install uninstall deb man-check

# Installs what is missing (as root), else prints the one line that does: $(call install,package...)
define install
	@missing=""; \
	for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing. Install them (as root) with:"; \
	    echo "su -c 'apt-get update && apt-get install -y$$missing'"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install,$(PACKAGES))
format-deps:
	$(call install,$(FORMAT_PACKAGES))
deb-deps: deps
	$(call install,$(DEB_PACKAGES))
man-deps:
	$(call install,$(MAN_PACKAGES))

# clang, and the sanitizer and libFuzzer run-time of the version the clang package brings
# (libclang-rt-14-dev on Debian 12).
fuzz-deps: deps
	$(call install,clang)
	$(call install,libclang-rt-$$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)-dev)

# The programs only: the benchmarks are `make bench`'s.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCURALEX_TESTS=OFF -DCURALEX_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j$$(nproc)

# Made from the source once; after that the sysop's editor owns it (delete it to start over).
data/curalex.dat: data/illnesses.txt | build
	$(BUILD)/curalex-db build data/illnesses.txt data/curalex.dat

run: build data/curalex.dat
	cd data && ../$(BUILD)/curalex LOCAL

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCURALEX_SANITIZE=ON >/dev/null
	cmake --build $(TEST_BUILD) -j$$(nproc)
	cd $(TEST_BUILD) && ctest --output-on-failure -j$$(nproc)

fuzz: fuzz-deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(FUZZ_BUILD) -j$$(nproc)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The files go where CMake's install rules say, under $(DESTDIR)$(PREFIX). Uninstall removes
# exactly what an install puts there (listed by installing once into a scratch folder), then
# the package's own folders.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: build
	@stage=$$(mktemp -d) && trap 'rm -rf "$$stage"' EXIT && \
	DESTDIR="$$stage" cmake --install $(BUILD) --prefix "$(PREFIX)" >/dev/null && \
	(cd "$$stage$(PREFIX)" && find . ! -type d) | while read -r f; do \
	  rm -f "$(DESTDIR)$(PREFIX)/$${f#./}" && echo "Removed: $(DESTDIR)$(PREFIX)/$${f#./}"; \
	done && \
	for d in "$(DESTDIR)$(PREFIX)"/share/curalex "$(DESTDIR)$(PREFIX)"/share/doc/curalex \
	  "$(DESTDIR)$(PREFIX)"/include/lintel "$(DESTDIR)$(PREFIX)"/lib/cmake/Lintel \
	  "$(DESTDIR)$(PREFIX)"/lib/*/cmake/Lintel; do \
	  [ ! -d "$$d" ] || find "$$d" -depth -type d -empty -delete; \
	done

# curalex_VERSION_ARCH.deb in the top folder, its dependencies found by dpkg-shlibdeps.
deb: deb-deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCURALEX_TESTS=OFF -DCURALEX_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	cmake --build $(DEB_BUILD) -j$$(nproc)
	cd $(DEB_BUILD) && cpack -G DEB >/dev/null && cp curalex_*.deb ..
	@ls curalex_*.deb

# Each man page renders, and man has nothing to warn about.
man-check: man-deps
	@for page in man/*.1; do \
	  warnings=$$(man --warnings -l -Tutf8 "$$page" 2>&1 >/dev/null); \
	  [ -z "$$warnings" ] || { echo "$$page: $$warnings"; exit 1; }; \
	done

# The idle run counts 100 nodes over the 5 minutes after their callers' last keys;
# BENCH_QUICK=1 counts them over one minute (the first re-open window included; fewer nodes
# would share the door's code among too few for its PSS to mean anything). The many
# idle nodes: 10,000 when they fit, over 60 s; BENCH_QUICK=1, 500.
BENCH_IDLE_ARGS := $(if $(BENCH_QUICK),100 60,100 300)
BENCH_MANY_IDLE_ARGS := $(if $(BENCH_QUICK),500 60,10000 60)
# The scans: 5 rounds of each case on 10k, 100k and 1M records (about a minute, a 2.8 GB file
# in /tmp); BENCH_QUICK=1 takes 3 rounds and leaves the million out.
BENCH_SCAN_ARGS := $(if $(BENCH_QUICK),3 100000,5 1000000)
# The echo run types 500 keys on each of three lines (about 20 s), the start-up run 10 runs
# a terminal and 3 silent ones (4 s each); the quick look types 200 and makes 5 and 1.
BENCH_ECHO_ARGS := $(if $(BENCH_QUICK),200,500)
BENCH_STARTUP_ARGS := $(if $(BENCH_QUICK),5 1,10 3)
# The page run: rounds and records (15 rounds of 140 records; quick: 5 of 40).
BENCH_PAGE_ARGS := $(if $(BENCH_QUICK),5 40,15 140)

# Every benchmark runs, even after one has failed; make bench fails when any figure passed the
# bound docs/performance.md gives for it.
BENCHES := "bench_startup $(BENCH_STARTUP_ARGS)" "bench_echo $(BENCH_ECHO_ARGS)" bench_page_writes \
	"bench_page $(BENCH_PAGE_ARGS)" "bench_scan $(BENCH_SCAN_ARGS)" bench_chat bench_monitor "bench_idle $(BENCH_IDLE_ARGS)" \
	"bench_many_idle $(BENCH_MANY_IDLE_ARGS)"
bench: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCURALEX_TESTS=OFF -DCURALEX_BENCH=ON >/dev/null
	cmake --build $(BUILD) -j$$(nproc)
	@failed=""; for b in $(BENCHES); do \
	  echo "== $$b"; $(BUILD)/$$b || failed="$$failed $${b%% *}"; \
	done; \
	if [ -n "$$failed" ]; then echo "make bench: past their bounds:$$failed"; exit 1; fi

# The style is .clang-format's: `make format` applies it, CI checks it.
FORMATTED = $(shell git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'bench/*.c' 'tools/*.cpp' 'fuzz/*.cpp' 'fuzz/*.h')
# An include with a ".." in its path reaches a header past the layer roots the build gives
# each library, so the build could no longer refuse a wrong-way include: none is let in.
UPWARD_INCLUDE := ^[[:space:]]*\#[[:space:]]*include[[:space:]]*"([^"]*/)?\.\./
format: format-deps
	clang-format -i $(FORMATTED)
format-check: format-deps
	@[ -n "$(FORMATTED)" ] || { echo "format-check: no files to check (not a git checkout?)"; exit 1; }
	@clang-format --dry-run --Werror $(FORMATTED)
	@! git grep --untracked -n -E '$(UPWARD_INCLUDE)' -- src tests bench tools fuzz | \
	  sed 's/^\([^:]*:[0-9]*\):[[:space:]]*\(.*\)$$/\1: \2: an include through ".." reaches past the layer roots; name the header from its root, as "codec\/cp437.h"/' | \
	  grep . >&2

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) curalex_*.deb
