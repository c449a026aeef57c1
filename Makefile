# Shorthands for scripts/dev, the README's commands.
.PHONY: build run test clean
build: ; ./scripts/dev build
run: ; ./scripts/dev run $(ARGS)
test: ; ./scripts/dev test
clean: ; rm -rf build
