-- First layer of a soak run: the driver on the game screen's top layer, then the game's own first
-- layer in this one's place (tools/soak.sh fills in its name).
gui.loadLayer("soak_driver", 0, 3)
gui.loadLayer("@START@", @GROUP@, @LAYER@)
