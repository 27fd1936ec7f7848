# Zephyrine: the two everyday commands are `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all setup build run web test test-plain test-sanitize sanitize-build fuzz bench package clean

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

# With no display the window still runs, under Xvfb, where no one sees it; scripts/run.sh
# says so, and what shows the magazine instead.
run: build
	@bash scripts/run.sh build/dist

# The browser build: build/web/ as a static web server serves it. Its own set of packages
# (emscripten, chromium) is kept out of `make build` and `make run`.
web: build
	@bash scripts/setup.sh web
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# Each run keeps its results (JUnit) for one summary at the end: counts by group, and every
# failure again with its output.
test-plain: build web
	@rm -f build/test-results.xml; ctest --preset default -j $(JOBS) --output-junit $(CURDIR)/build/test-results.xml; status=$$?; \
	  python3 scripts/test-summary.py build/test-results.xml; exit $$status

sanitize-build: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)

test-sanitize: sanitize-build
	@rm -f build-sanitize/test-results.xml; ctest --preset sanitize -j $(JOBS) --output-junit $(CURDIR)/build-sanitize/test-results.xml; status=$$?; \
	  python3 scripts/test-summary.py build-sanitize/test-results.xml; exit $$status

# Both runs whatever the first gives, then one summary of the two.
test: build web sanitize-build
	@status=0; rm -f build/test-results.xml build-sanitize/test-results.xml; \
	  ctest --preset default -j $(JOBS) --output-junit $(CURDIR)/build/test-results.xml || status=1; \
	  ctest --preset sanitize -j $(JOBS) --output-junit $(CURDIR)/build-sanitize/test-results.xml || status=1; \
	  python3 scripts/test-summary.py build/test-results.xml build-sanitize/test-results.xml || status=1; \
	  exit $$status

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/run-fuzzers.sh build-fuzz

bench: build
	@bash scripts/setup.sh bench
	@bash bench/run.sh

# The Debian package, from a build of its own in build-package/ (build/ keeps its debug info and
# its tests), hardened and stripped as Debian builds its own: scripts/package.sh.
package: setup
	@bash scripts/package.sh build-package $(JOBS)
	@ls -l build-package/zephyrine_*.deb

clean:
	rm -rf build build-sanitize build-web build-fuzz build-package
