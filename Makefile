# The two set-up commands of the README, and a few conveniences around them.
#   make run   - installs what is missing, builds optimised and plays the demo game
#   make test  - installs what is missing, builds with sanitizers and runs every test
#   make check - the quick loop: unit and game tests of a normal (unsanitised) build
#   make fuzz  - fuzzes every target in turn for FUZZ_SECONDS each, corpus under build/test

JOBS ?= 2
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
CHECK_DIR := build/check
DEMO_SCREENSHOT := $(RELEASE_DIR)/demo-screenshot.png
# Saves, settings and logs of `make run` stay in the build folder.
RUN_ROOT := $(RELEASE_DIR)/run
FUZZ_SECONDS ?= 60

.PHONY: run test check fuzz bench deps release clean test-config

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAX_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j$(JOBS)

run: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(RELEASE_DIR)/nax --write-root $(RUN_ROOT); \
	else \
	  $(RELEASE_DIR)/nax --headless --frames 200 --screenshot $(DEMO_SCREENSHOT) \
	    --write-root $(RUN_ROOT) && \
	  echo "No display: played the demo headless; its last frame is $(DEMO_SCREENSHOT)"; \
	fi

test-config: deps
	@CC=clang CXX=clang++ cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_FLAGS="-O1 -g" -DCMAKE_CXX_FLAGS="-O1 -g" \
	  -DNAX_SANITIZE=ON -DNAX_FUZZ=ON >/dev/null

test: test-config
	@cmake --build $(TEST_DIR) -j$(JOBS)
	@ctest --test-dir $(TEST_DIR) --output-on-failure -j$(JOBS)

check: deps
	@cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(CHECK_DIR) -j$(JOBS)
	@ctest --test-dir $(CHECK_DIR) --output-on-failure -j$(JOBS) -L 'unit|game'

fuzz: test-config
	@FUZZ_SECONDS=$(FUZZ_SECONDS) cmake --build $(TEST_DIR) --target fuzz_long -j$(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAX_TESTS=OFF -DNAX_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j$(JOBS)
	@find $(BENCH_DIR)/bench -type f -name 'bench_*' -perm -u+x | sort | while read -r b; do "$$b"; done
	@bench/window_idle.sh $(BENCH_DIR)/nax $(BENCH_DIR)/games/demo $(BENCH_DIR)/bench/platform/window_idle_probe

clean:
	rm -rf build
