// Hardware configuration stand-in.
