# make play   installs what is missing, builds and starts the game
# make test   installs what is missing, builds with sanitizers and runs every test
# make web    builds the browser page into build-web/; make play-web serves it locally
# make web-test  the unit tests under node, then the page in headless Chromium
SHELL := /bin/bash
JOBS ?= $(shell nproc)

DEB_PACKAGES := build-essential cmake pkg-config git \
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libpixman-1-dev libpango1.0-dev libcurl4-openssl-dev libstb-dev \
  nlohmann-json3-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev \
  fonts-noto-core fonts-noto-cjk fonts-noto-ui-core \
  clang libclang-rt-14-dev python3

.PHONY: all deps build build-test play devserver play-online test bench fuzz clean \
  deps-web web play-web web-test web-bench

# The browser build: Debian's emscripten; its tests drive Debian's headless Chromium.
WEB_DEB_PACKAGES := emscripten chromium-headless-shell nodejs
WEB_ENV := NODE_PATH=/usr/share/nodejs
PLAYWRIGHT := tests/web/node_modules/playwright-core/package.json

all: build

# Installs only the Debian packages that are missing, through sudo when not root.
deps:
	@missing=""; \
	for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  sudo=""; [ "$$(id -u)" -ne 0 ] && sudo=sudo; \
	  $$sudo apt-get update && $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

# The same for the browser build; npm only where node came without it; playwright-core as
# pinned in tests/web/package-lock.json.
deps-web: deps
	@missing=""; \
	for p in $(WEB_DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	command -v npm >/dev/null || missing="$$missing npm"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  sudo=""; [ "$$(id -u)" -ne 0 ] && sudo=sudo; \
	  $$sudo apt-get update && $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
	@[ -f $(PLAYWRIGHT) ] || (cd tests/web && npm ci --no-audit --no-fund)

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPURRWICK_TESTS=OFF
	cmake --build build -j$(JOBS)

build-test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURRWICK_SANITIZE=ON -DPURRWICK_BENCH=OFF
	cmake --build build-test -j$(JOBS)

play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./build/purrwick; \
	else \
	  echo "No display found: running headless instead."; \
	  ./build/purrwick --headless --ticks 300 --screenshot-at-end build/play.png && echo "Last frame written to build/play.png"; \
	fi

# The local consent server and promotion service; DEVSERVER_ARGS passes options (see --help).
DEVSERVER_PORT ?= 47100
devserver: build
	./build/purrwick-devserver --port $(DEVSERVER_PORT) $(DEVSERVER_ARGS)

# The game against a fresh devserver on a free port; the server stops when the game ends.
play-online: build
	@log=build/devserver.log; ./build/purrwick-devserver --port 0 $(DEVSERVER_ARGS) >$$log 2>&1 & pid=$$!; \
	trap 'kill $$pid 2>/dev/null; wait $$pid 2>/dev/null' EXIT; \
	for i in $$(seq 50); do grep -q '^listening on ' $$log && break; sleep 0.1; done; \
	addr=$$(sed -n 's/^listening on //p' $$log | head -1); \
	if [ -z "$$addr" ]; then echo "The devserver did not start:"; cat $$log; exit 1; fi; \
	echo "devserver on http://$$addr/ (requests logged to $$log)"; \
	urls="--consent-url http://$$addr/consent/ --promo-url http://$$addr/promo/"; \
	if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./build/purrwick $$urls; \
	else \
	  echo "No display found: running headless instead."; \
	  ./build/purrwick $$urls --headless --ticks 300 --screenshot-at-end build/play-online.png && echo "Last frame written to build/play-online.png"; \
	fi

test: build-test
	cd build-test && ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in build/bench_*; do case $$b in *sdl_bunnymark) continue;; esac; echo "== $$b"; $$b; done

# Builds the fuzz targets and runs each for FUZZ_SECONDS, FUZZ_JOBS at a time.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURRWICK_FUZZ=ON -DPURRWICK_TESTS=OFF -DPURRWICK_BENCH=OFF
	cmake --build build-fuzz -j$(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run.sh build-fuzz

# Built once, for size (MinSizeRel): no sanitizer build of the page. The unit tests under node
# share its libraries.
web: deps-web
	$(WEB_ENV) cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/EmscriptenToolchain.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DPURRWICK_BENCH=OFF
	$(WEB_ENV) cmake --build build-web -j$(JOBS) --target purrwick_page

# The page and both services from the devserver, one origin.
play-web: web
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPURRWICK_TESTS=OFF
	cmake --build build -j$(JOBS) --target purrwick-devserver
	@./build/purrwick-devserver --port $(DEVSERVER_PORT) --page build-web $(DEVSERVER_ARGS) | while read -r line; do \
	  case "$$line" in \
	    "listening on "*) echo "Open http://$${line#listening on }/play/?consent-url=/consent/&promo-url=/promo/ (Ctrl-C stops the server)";; \
	    *) echo "$$line";; \
	  esac; \
	done

# Compares with the native headless program and uses the devserver of the test build.
web-test: web build-test
	$(WEB_ENV) cmake --build build-web -j$(JOBS)
	cd build-web && ctest --output-on-failure -j$(JOBS)
	node --test src/backend/web/web_text.test.cjs
	node tests/web/run.mjs --page build-web --native build-test

web-bench: web build
	cmake --build build -j$(JOBS) --target purrwick-devserver
	node bench/web_bench.mjs --page build-web --native build

clean:
	rm -rf build build-test build-fuzz build-web
