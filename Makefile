# The two commands: `make run` starts the door locally in data/, `make test` runs every test.
# `make fuzz` runs every fuzz harness at once for FUZZ_SECONDS each.
PACKAGES := g++ cmake make libgtest-dev libtelnet-dev
BUILD := build
TEST_BUILD := build-test
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS := 180

.PHONY: run test build bench deps fuzz fuzz-deps clean format format-check

# Installs what is missing (as root), else names it: $(call install,package...)
define install
	@missing=""; \
	for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; apt-get update -qq && apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install,$(PACKAGES))

# clang, and the sanitizer and libFuzzer run-time of the version the clang package brings
# (libclang-rt-14-dev on Debian 12).
fuzz-deps: deps
	$(call install,clang)
	$(call install,libclang-rt-$$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)-dev)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCURALEX_TESTS=OFF >/dev/null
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

# The idle run takes about four minutes (100 nodes, 120 s idle, 60 s measured);
# BENCH_QUICK=1 shortens it to 20 nodes, 5 s idle and 10 s measured for a quick look.
BENCH_IDLE_ARGS := $(if $(BENCH_QUICK),20 5 10,100 120 60)

bench: build
	$(BUILD)/bench_startup
	$(BUILD)/bench_echo
	$(BUILD)/bench_page_writes
	$(BUILD)/bench_scan
	$(BUILD)/bench_chat
	$(BUILD)/bench_monitor
	$(BUILD)/bench_idle $(BENCH_IDLE_ARGS)

# The style is .clang-format's: `make format` applies it, CI checks it.
FORMATTED = $(shell git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp' 'fuzz/*.cpp' 'fuzz/*.h')
format:
	clang-format -i $(FORMATTED)
format-check:
	@clang-format --dry-run --Werror $(FORMATTED)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
