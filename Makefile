# Zephyrine: the two everyday commands are `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all setup build run web test test-plain test-sanitize fuzz bench package clean

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	@cd build/dist && if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./ZEPHY.EXE; \
	  else echo "No display: starting the window under Xvfb"; xvfb-run -a -s "-screen 0 1280x1024x24" ./ZEPHY.EXE; fi

# The browser build: build/web/ as a static web server serves it. Its own set-up (emscripten,
# chromium) is kept out of `make build` and `make run`.
web: build
	@bash scripts/setup-web.sh
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

test-plain: build web
	@ctest --preset default -j $(JOBS)

test-sanitize: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

test: test-plain test-sanitize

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
