# make test: install what is missing, check the layering of the includes, build with
#            AddressSanitizer and UBSan, run every test. The test build is compiled with clang,
#            whose precompiled headers load in a fraction of GCC's time.
# make run:  install what is missing, build a release build and start the editor.
JOBS ?= $(shell nproc)
TEST_BUILD := build/test
TEST_COMPILERS := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
RELEASE_BUILD := build/release

.PHONY: test run deps

deps:
	bash scripts/install-deps

test: deps
	python3 scripts/check-layers
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLEXARA_SANITIZE=ON $(TEST_COMPILERS)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

run: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DLEXARA_BUILD_TESTS=OFF -DLEXARA_BUILD_BENCH=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	@if [ -x $(RELEASE_BUILD)/app/lexara ]; then $(RELEASE_BUILD)/app/lexara; \
	else echo "The editor program is not built yet; libraries built:"; find $(RELEASE_BUILD) -name '*.so' | sort; fi
