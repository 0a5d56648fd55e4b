# Quick start: `make run` and `make test`. Both install missing Debian
# packages first (as root, or through sudo).
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# Where CMake puts the window program: the build folder mirrors the source
# folders (tests/app checks `make run` against the target itself).
PROGRAM = $(BUILD)/app/zifferon

.PHONY: run test bench build deps configure format clean fuzz package

deps:
	@sh tools/setup-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "make run: no display here (DISPLAY is not set). Zifferon is a desktop program:"; \
	  echo "run it from a graphical session, or under Xvfb: xvfb-run -a $(PROGRAM)"; \
	  exit 1; \
	fi
	@$(PROGRAM)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, built from the tree above and copied here:
# sudo apt install ./zifferon_<version>_<arch>.deb
# That tree is what Debian builds its own programs as: -O2 -g with the
# hardening flags, stripped when packed, so the tests and the package share
# one build.
package: build
	@rm -f $(BUILD)/zifferon_*.deb
	@cd $(BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@cp $(BUILD)/zifferon_*.deb .
	@ls zifferon_*.deb

bench: deps
	@sh bench/setup-peer.sh
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIFFERON_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@sh bench/run.sh $(BUILD)-bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-bench
