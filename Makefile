# Two commands do all the set-up on a fresh Debian machine:
#   make run    install what is missing, build, start Tindrel
#   make test   install what is missing, build, run every test
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench screenshots fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/app/tindrel

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Each benchmark in a home of its own in the build tree, as every test is.
bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; \
	  tests/run-in-own-home.sh $$(basename $$b) "$(abspath $(BUILD_DIR))/bench-homes/$$(basename $$b)" $$b; done

screenshots: build
	@bash scripts/install-deps.sh --screenshots
	@bash scripts/screenshots.sh $(BUILD_DIR)

# The store's fuzz target under clang (fuzz/), for FUZZ_SECONDS. New inputs go to
# $(FUZZ_DIR)/corpus, an input that fails to $(FUZZ_DIR)/findings/.
fuzz: deps
	@bash scripts/install-deps.sh --fuzz
	@CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_DIR) -G Ninja >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/findings
	$(FUZZ_DIR)/store_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
	  -dict=fuzz/store.dict -artifact_prefix=$(FUZZ_DIR)/findings/ -print_final_stats=1 \
	  $(FUZZ_DIR)/corpus fuzz/corpus fuzz/crashers

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
