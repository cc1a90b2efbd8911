-- Asks whether to quit; Yes ends the program, No goes back to the screens below.
require("menu_widgets").confirm("dialog.quit.title", "dialog.quit.text", 520, 300, function() core.exitFramework() end)
