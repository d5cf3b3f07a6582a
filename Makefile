# The two commands: `make run` starts the door locally in data/, `make test` runs every test.
PACKAGES := g++ cmake make libgtest-dev libtelnet-dev
BUILD := build
TEST_BUILD := build-test

.PHONY: run test build bench deps clean format format-check

deps:
	@missing=""; \
	for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; apt-get update -qq && apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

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

bench: build
	$(BUILD)/bench_idle
	$(BUILD)/bench_scan
	$(BUILD)/bench_chat

# The style is .clang-format's: `make format` applies it, CI checks it.
FORMATTED = $(shell git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp' 'fuzz/*.cpp' 'fuzz/*.h')
format:
	clang-format -i $(FORMATTED)
format-check:
	@clang-format --dry-run --Werror $(FORMATTED)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
